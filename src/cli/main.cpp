// kadrum-cli: the photo list, the target names and the copy run of Кадрум on the command line.

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/ExifCommand.h"
#include "cli/ExitCodes.h"
#include "cli/NamesCommand.h"
#include "cli/RunCommand.h"
#include "cli/TemplateCommand.h"
#include "qtlocale/QtLocaleDateSettings.h"

namespace kadrum {
namespace {

const std::map<std::string, std::string> synopses = {
    {"exif", "kadrum-cli exif [--tags] [--trace] [--json] [--jobs N] FILE..."},
    {"names",
     "kadrum-cli names --target DIR [--template T] [--start N] [--time file|shot]\n"
     "                 [--sort name|file|shot] [--masks M] [--pairs] PATH..."},
    {"run",
     "kadrum-cli run --target DIR [--template T] [--start N] [--time file|shot]\n"
     "               [--sort name|file|shot] [--masks M] [--pairs] [--clear] PATH..."},
    {"template", "kadrum-cli template TEMPLATE [YYYY-MM-DDTHH:MM:SS[.mmm]]"},
};

int UsageError(const CLI::App& app, const CLI::ParseError& error) {
    std::string command;
    for (const CLI::App* sub : app.get_subcommands()) {
        command = sub->get_name();
    }
    std::fprintf(stderr, "kadrum-cli: %s\n", error.what());
    if (const auto synopsis = synopses.find(command); synopsis != synopses.end()) {
        std::fprintf(stderr, "Usage: %s\nMore: kadrum-cli %s --help\n", synopsis->second.c_str(),
                     command.c_str());
    } else {
        std::fputs("Usage: kadrum-cli exif|names|run|template ...\nMore: kadrum-cli --help\n",
                   stderr);
    }
    return exitUsage;
}

void AddListOptions(CLI::App& command, PhotoListOptions& options, std::string& time,
                    std::string& sort) {
    command.add_option("--target", options.target, "Target directory")->required();
    command.add_option("--template", options.templateText, "Name template")->capture_default_str();
    command.add_option("--start", options.start, "Start number")->capture_default_str();
    command.add_option("--time", time, "Time that feeds the template")
        ->check(CLI::IsMember({"file", "shot"}))
        ->capture_default_str();
    command.add_option("--sort", sort, "Sort the list: by name, file time or shot time")
        ->check(CLI::IsMember({"name", "file", "shot"}));
    command.add_option("--masks", options.masks, "File masks of a directory scan")
        ->capture_default_str();
    command.add_flag("--pairs", options.onePerShot,
                     "One number for the files of one shot (IMG_1.CR3, IMG_1.JPG, IMG_1.xmp)");
    command
        .add_option("paths", options.paths,
                    "Files (added as they are) and directories (scanned with the masks)")
        ->required();
}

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
    CLI::App app{"Кадрум on the command line: read shot times, preview and make target names.",
                 "kadrum-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "1.1.0.3");

    ExifOptions exif;
    CLI::App& exifCommand = *app.add_subcommand(
        "exif", "One line per file: the path, a tab and the EXIF date text (or JSON).");
    exifCommand.add_flag("--tags", exif.tags, "Also every decoded tag");
    exifCommand.add_flag("--trace", exif.trace, "Also the reader's trace texts");
    exifCommand.add_flag("--json", exif.json, "One JSON object per file");
    exifCommand.add_option("-j,--jobs", exif.jobs, "Reading threads (default: processors, <= 8)")
        ->check(CLI::Range(1U, 256U));
    exifCommand.add_option("files", exif.files, "Files to read")->required();

    PhotoListOptions names;
    std::string namesTime = "file";
    std::string namesSort;
    CLI::App& namesCommand = *app.add_subcommand(
        "names", "Build the list as the program does and print source, a tab, target name.");
    AddListOptions(namesCommand, names, namesTime, namesSort);

    PhotoListOptions run;
    std::string runTime = "file";
    std::string runSort;
    bool clear = false;
    CLI::App& runCommand =
        *app.add_subcommand("run", "Copy the list to its target names, as \"Выполнить\" does.");
    AddListOptions(runCommand, run, runTime, runSort);
    runCommand.add_flag("--clear", clear,
                        "Clear the target directory when it already holds a target name");

    std::string templateText;
    std::string moment;
    CLI::App& templateCommand = *app.add_subcommand(
        "template", "Print the date part a template gives for a moment (default: now).");
    templateCommand.add_option("template", templateText, "Name template")->required();
    templateCommand.add_option("moment", moment, "YYYY-MM-DDTHH:MM:SS[.mmm], local time")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseMoment(text) ? std::string()
                                         : std::string("not a moment YYYY-MM-DDTHH:MM:SS[.mmm]");
            },
            "MOMENT"));

    try {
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

    if (exifCommand.parsed()) {
        return RunExifCommand(exif, stdout, stderr);
    }
    if (namesCommand.parsed()) {
        ApplyListChoices(names, namesTime, namesSort);
        return RunNamesCommand(names, stdout, stderr);
    }
    if (runCommand.parsed()) {
        ApplyListChoices(run, runTime, runSort);
        return RunCopyCommand(run, clear, stdout, stderr);
    }
    const TDateTime when = moment.empty() ? CurrentMoment() : *ParseMoment(moment);
    return RunTemplateCommand(templateText, when, stdout, stderr);
}

}  // namespace
}  // namespace kadrum

int main(int argc, char** argv) {
    // Block-buffered: the exif command writes one line per file, for many files.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    // Each photo's reader frees its segments at once; handing that memory back to the system
    // file by file cost a sixth of a metadata read.
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
    return kadrum::Main(argc, argv);
}
