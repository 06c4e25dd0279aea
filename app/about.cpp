#include "app/about.h"
// Placeholder: being written.
TfmAbout *fmAbout = nullptr;
TfmAbout::TfmAbout(QWidget *parent)
    : QDialog(parent)
{ }
void TfmAbout::Button1Click()
{
    done(1);
}
