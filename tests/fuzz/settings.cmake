# The stored-number rules, the scheme data parser and whole INI stores read, saved and read again.
lumiweft_add_fuzzer(fuzz_settings_integers fuzz_settings_integers.cpp lumiweft_settings)
lumiweft_add_fuzzer(fuzz_settings_schemes fuzz_settings_schemes.cpp lumiweft_settings)
lumiweft_add_fuzzer(fuzz_settings_store fuzz_settings_store.cpp lumiweft_settings)
