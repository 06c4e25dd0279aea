# The fragment and the clipboard document under arbitrary input.
lumiweft_add_fuzzer(fuzz_export_fragment fuzz_export_fragment.cpp lumiweft_export)
lumiweft_add_fuzzer(fuzz_export_document fuzz_export_document.cpp lumiweft_export)
