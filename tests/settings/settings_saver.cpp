// Saves big stores for the reliability tests.
//   lumiweft_settings_saver loop <file> <text length>
//       saves generation after generation (each one more than the store holds) until killed;
//   lumiweft_settings_saver limited <file> <text length> <file size limit in bytes>
//       saves once with the size of any file written limited, as on a full disk; prints the
//       error and exits with 3 when the save fails, 0 when it succeeds.
#include "generation_store.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 4)
        return 2;
    const QString mode = args[1];
    const QString file = args[2];
    const int textLength = args[3].toInt();
    QTextStream out(stdout);

    if (mode == QLatin1String("loop")) {
        for (;;) {
            TRegIniFile store(file);
            const int generation = store.ReadInteger(SettingsSection, QStringLiteral("LEFT"), 0) + 1;
            WriteGeneration(store, generation, textLength);
            store.Commit();
        }
    }
    if (mode == QLatin1String("limited") && args.size() >= 5) {
        TRegIniFile store(file);
        WriteGeneration(store, 999, textLength);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { args[4].toULong(), args[4].toULong() };
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            store.Commit();
        } catch (const ERegistryError &error) {
            out << error.Message() << Qt::endl;
            return 3;
        }
        return 0;
    }
    return 2;
}
