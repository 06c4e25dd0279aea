#include "app/application.h"
#include "app/main_form.h"

#include <csignal>

int main(int argc, char **argv)
{
    // Past a file-size limit a write fails and says so, rather than killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    TApplication application(argc, argv);
    CloseOnTerminationSignals();
    InstallTranslations();
    CreateForms();
    fmMain->show();
    const int result = application.exec();
    DestroyForms();
    return result;
}
