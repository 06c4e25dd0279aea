#include "app/dialog.h"
// Placeholder: being written.
TfmDialog *fmDialog = nullptr;
TfmDialog::TfmDialog(QWidget *parent)
    : QDialog(parent)
{ }
void TfmDialog::btnOKClick()
{
    done(1);
}
void TfmDialog::btnCancelClick()
{
    done(-1);
}
