#include "app/main_form.h"

// Placeholder bodies: being written.
void TfmMain::FormCreate()
{
    FClosing = false;
}
void TfmMain::FormClose()
{
    FClosing = true;
}
void TfmMain::SaveSettings() { }
void TfmMain::WriteSettings() { }
void TfmMain::ComboBox1Change() { }
void TfmMain::ToolbarButton972Click() { }
void TfmMain::ToolbarButton973Click() { }
