// kadrum-cli: the photo list, the target names and the copy run of Кадрум on the command line.

#include <malloc.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QLocale>

#include "base/ProjectVersion.h"
#include "cli/CliText.h"
#include "cli/ExifCommand.h"
#include "cli/ExitCodes.h"
#include "cli/NamesCommand.h"
#include "cli/RunCommand.h"
#include "cli/TemplateCommand.h"
#include "qtlocale/QtLocaleDateSettings.h"
#include "qtlocale/Translations.h"

namespace kadrum {
namespace {

// Usage lines printed after a parse error, keyed by subcommand name; a name not found here falls
// back to the general usage line.
const std::map<std::string, std::string> synopses = {
    {"exif", "kadrum-cli exif [--tags] [--trace] [--json] [--jobs N] FILE..."},
    {"names",
     "kadrum-cli names --target DIR [--backup DIR] [--template T] [--start N]\n"
     "                 [--time file|shot] [--sort name|file|shot] [--masks M] [--pairs]\n"
     "                 [-0|--json] PATH..."},
    {"run",
     "kadrum-cli run --target DIR [--backup DIR] [--template T] [--start N]\n"
     "               [--time file|shot] [--sort name|file|shot] [--masks M] [--pairs]\n"
     "               [--no-verify] [--json] [--clear [--yes]] PATH..."},
    {"template", "kadrum-cli template TEMPLATE [YYYY-MM-DDTHH:MM:SS[.mmm]]"},
};

// get_subcommands lists the subcommands that were parsed, and the loop keeps the last one. An
// error before any subcommand name leaves command empty, and the general usage is printed instead.
int UsageError(const CLI::App& app, const CLI::ParseError& error) {
    std::string command;
    for (const CLI::App* sub : app.get_subcommands()) {
        command = sub->get_name();
    }
    // error.what() is CLI11's own message and is printed as it is.
    std::fprintf(stderr, "kadrum-cli: %s\n", error.what());
    if (const auto synopsis = synopses.find(command); synopsis != synopses.end()) {
        std::fprintf(stderr, "%s%s\n%skadrum-cli %s --help\n",
                     CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Использование: ")).c_str(),
                     synopsis->second.c_str(),
                     CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Подробнее: ")).c_str(),
                     command.c_str());
    } else {
        std::fprintf(stderr, "%skadrum-cli exif|names|run|template ...\n%skadrum-cli --help\n",
                     CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Использование: ")).c_str(),
                     CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Подробнее: ")).c_str());
    }
    return exitUsage;
}

void AddListOptions(CLI::App& command, PhotoListOptions& options, std::string& time,
                    std::string& sort) {
    // Shared by names and run, so both accept the same list and naming options with the same
    // defaults. The variables are bound by reference and filled in during app.parse.
    command
        .add_option("--target", options.target,
                    CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Целевая директория")))
        ->required();
    command.add_option(
        "--backup", options.backup,
        CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                  "Резервная копия: вторая директория, куда каждый файл "
                                  "копируется под тем же именем")));
    // capture_default_str shows in --help the value the field already holds, that is, the
    // PhotoListOptions default.
    command
        .add_option("--template", options.templateText,
                    CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Шаблон имени")))
        ->capture_default_str();
    command
        .add_option("--start", options.start,
                    CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Стартовый номер")))
        ->capture_default_str();
    // --time and --sort are only checked against fixed words here; ApplyListChoices turns the
    // strings into useShotTime and a SortKind after parsing.
    command
        .add_option(
            "--time", time,
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Время, из которого шаблон берёт дату")))
        ->check(CLI::IsMember({"file", "shot"}))
        ->capture_default_str();
    // --sort has no default to show: when it is not given the string stays empty and the list is
    // not sorted.
    command
        .add_option("--sort", sort,
                    CliText(QT_TRANSLATE_NOOP(
                        "kadrum::Cli",
                        "Сортировка списка: по имени, по времени файла или по времени съёмки")))
        ->check(CLI::IsMember({"name", "file", "shot"}));
    command
        .add_option(
            "--masks", options.masks,
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Маски файлов при просмотре директорий")))
        ->capture_default_str();
    command.add_flag("--pairs", options.onePerShot,
                     CliText(QT_TRANSLATE_NOOP(
                         "kadrum::Cli",
                         "Один номер для файлов одного снимка (IMG_1.CR3, IMG_1.JPG, IMG_1.xmp)")));
    // The positional paths take every remaining argument, and at least one is required.
    command
        .add_option("paths", options.paths,
                    CliText(QT_TRANSLATE_NOOP(
                        "kadrum::Cli",
                        "Файлы (добавляются как есть) и директории (просматриваются по маскам)")))
        ->required();
}

// Any time word other than "shot" means the file's time. An empty or unknown sort word leaves
// options.sort unset, so CollectRunInputs does not sort.
void ApplyListChoices(PhotoListOptions& options, const std::string& time, const std::string& sort) {
    options.useShotTime = time == "shot";
    if (sort == "name") {
        options.sort = SortKind::ByName;
    } else if (sort == "file") {
        options.sort = SortKind::ByFileTime;
    } else if (sort == "shot") {
        options.sort = SortKind::ByShotTime;
    }
}

int Main(int argc, char** argv) {
    // The translation needs an application object; Qt's constructor takes the C library's
    // locale from the environment, which would change how the core writes numbers (printf's
    // decimal point), so the C locale is put back.
    QCoreApplication application(argc, argv);
    std::setlocale(LC_ALL, "C");
    const TTranslations translations(QLocale::system());

    CLI::App app{
        CliText(QT_TRANSLATE_NOOP(
            "kadrum::Cli",
            "Кадрум в командной строке: читает время съёмки, показывает и даёт новые имена.")),
        "kadrum-cli"};
    // Exactly one subcommand per call; none, or a second one, is a parse error that goes to
    // UsageError.
    app.require_subcommand(1);
    app.set_help_flag("-h,--help",
                      CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Показать эту справку и выйти")));
    app.set_version_flag(
        "--version", version::Text,
        CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Показать версию программы и выйти")));

    ExifOptions exif;
    CLI::App& exifCommand = *app.add_subcommand(
        "exif",
        CliText(QT_TRANSLATE_NOOP(
            "kadrum::Cli", "По строке на файл: путь, табуляция и дата из EXIF (или JSON).")));
    exifCommand.add_flag("--tags", exif.tags,
                         CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Также все прочитанные теги")));
    exifCommand.add_flag("--trace", exif.trace,
                         CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Также трассировку чтения")));
    exifCommand.add_flag("--json", exif.json,
                         CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "По объекту JSON на файл")));
    // The range check turns 0 or anything above 256 into a usage error.
    exifCommand
        .add_option(
            "-j,--jobs", exif.jobs,
            CliText(QT_TRANSLATE_NOOP(
                "kadrum::Cli", "Потоки чтения (по умолчанию: по числу процессоров, не больше 8)")))
        ->check(CLI::Range(1U, 256U));
    exifCommand
        .add_option("files", exif.files,
                    CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Файлы для чтения")))
        ->required();

    PhotoListOptions names;
    // Set before AddListOptions, because capture_default_str records the value at that call, so
    // --help shows "file" as the default.
    std::string namesTime = "file";
    std::string namesSort;
    CLI::App& namesCommand = *app.add_subcommand(
        "names", CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                           "Составить список, как это делает программа, и вывести "
                                           "исходный файл, табуляцию, новое имя.")));
    AddListOptions(namesCommand, names, namesTime, namesSort);
    bool namesNul = false;
    bool namesJson = false;
    // The -0 option is kept so that --json can exclude it: giving both is a parse error.
    CLI::Option* nulFlag = namesCommand.add_flag(
        "-0", namesNul,
        CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                  "Для скриптов: исходный файл и новое имя, каждое с нулевым "
                                  "байтом в конце, без табуляций и переводов строк")));
    namesCommand
        .add_flag("--json", namesJson,
                  CliText(QT_TRANSLATE_NOOP(
                      "kadrum::Cli",
                      "По объекту JSON на строку: {\"source\": ..., \"target\": ...}; байты, "
                      "не составляющие UTF-8, заменяются на \\ufffd")))
        ->excludes(nulFlag);
    // Both list commands end the same way when part of what they were given cannot be read.
    const std::string incompleteNote = CliText(QT_TRANSLATE_NOOP(
        "kadrum::Cli",
        "Код возврата 3: готово, но некоторые папки или файлы не удалось прочитать; они "
        "перечислены в stderr, остальные файлы обработаны."));
    namesCommand.footer(incompleteNote);

    PhotoListOptions run;
    std::string runTime = "file";
    std::string runSort;
    bool clear = false;
    CLI::App& runCommand = *app.add_subcommand(
        "run",
        CliText(QT_TRANSLATE_NOOP(
            "kadrum::Cli", "Скопировать список под новыми именами, как делает \"Выполнить\".")));
    AddListOptions(runCommand, run, runTime, runSort);
    runCommand.footer(incompleteNote);
    runCommand.add_flag(
        "--clear", clear,
        CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                  "Если в целевой директории уже есть одно из новых имён, "
                                  "переместить её содержимое в корзину (после вопроса на "
                                  "терминале)")));
    bool confirmed = false;
    runCommand.add_flag(
        "--yes,-y", confirmed,
        CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                  "Очищать без вопроса; без терминала --clear работает только "
                                  "с этим флагом")));
    // The "!" prefix makes --no-verify set run.verify to false; when neither flag is given, the
    // default true stays.
    runCommand.add_flag(
        "--verify,!--no-verify", run.verify,
        CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                  "Проверять копии: читать каждую копию с диска и сравнивать с "
                                  "исходным файлом (XXH64) до того, как она получит имя; по "
                                  "умолчанию включено")));
    bool runJson = false;
    runCommand.add_flag(
        "--json", runJson,
        CliText(QT_TRANSLATE_NOOP(
            "kadrum::Cli",
            "Ход копирования строками JSON в stdout, в конце объект со следующим стартовым "
            "номером и числом файлов в каждой директории")));

    std::string templateText;
    std::string moment;
    CLI::App& templateCommand = *app.add_subcommand(
        "template", CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                              "Вывести часть имени, которую шаблон даёт для "
                                              "момента времени (по умолчанию: сейчас).")));
    templateCommand
        .add_option("template", templateText,
                    CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Шаблон имени")))
        ->required();
    // moment is optional; when it is left empty, the current time is used after parsing.
    templateCommand
        .add_option(
            "moment", moment,
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "YYYY-MM-DDTHH:MM:SS[.mmm], местное время")))
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseMoment(text) ? std::string()
                                         : CliText(QT_TRANSLATE_NOOP(
                                               "kadrum::Cli",
                                               "не момент времени вида YYYY-MM-DDTHH:MM:SS[.mmm]"));
            },
            "MOMENT"));

    try {
        // CLI11 signals help and version by exceptions. app.exit prints them and returns their
        // exit code, while any other parse error gets this program's usage message and exitUsage.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        return UsageError(app, error);
    }

    // Once, before any file is read: every date text of the run uses this record.
    ReloadSystemLocaleDateSettings();

    // Only one subcommand can have been parsed, so one test matches at most. After the three tests
    // only template is left, and it needs no test of its own.
    if (exifCommand.parsed()) {
        return RunExifCommand(exif, stdout, stderr);
    }
    if (namesCommand.parsed()) {
        ApplyListChoices(names, namesTime, namesSort);
        // -0 and --json exclude each other, so at most one of the two flags is set here.
        const NamesFormat format = namesNul    ? NamesFormat::NulSeparated
                                   : namesJson ? NamesFormat::Json
                                               : NamesFormat::Lines;
        return RunNamesCommand(names, format, stdout, stderr);
    }
    if (runCommand.parsed()) {
        ApplyListChoices(run, runTime, runSort);
        return RunCopyCommand(run, clear, confirmed, runJson, stdout, stderr);
    }
    // The validator already accepted any moment that was given, so the result of ParseMoment holds
    // a value here.
    const TDateTime when = moment.empty() ? CurrentMoment() : *ParseMoment(moment);
    return RunTemplateCommand(templateText, when, stdout, stderr);
}

}  // namespace
}  // namespace kadrum

// setvbuf has to come before any output on stdout, so it is the first thing main does.
int main(int argc, char** argv) {
    // Block-buffered: the exif command writes one line per file, for many files.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    // Each photo's reader frees its segments at once; handing that memory back to the system
    // file by file cost a sixth of a metadata read.
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
    return kadrum::Main(argc, argv);
}
