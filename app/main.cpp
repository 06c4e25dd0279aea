#include "app/application.h"
#include "app/main_form.h"

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    CreateForms();
    fmMain->show();
    const int result = application.exec();
    DestroyForms();
    return result;
}
