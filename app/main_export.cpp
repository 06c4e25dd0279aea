#include "app/main_form.h"

// Placeholder body: being written.
void TfmMain::PutCodeOnClipboard() { }
