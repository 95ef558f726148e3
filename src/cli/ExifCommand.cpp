/*
 * Builds kadrum-cli's exif report for each file. ReadReport runs one reader over the file through
 * ReadPhotoFacts and copies what the photo list would see into a FileReport. The report is then
 * written either as one JSON object or as a tab-separated plain line, followed by tag and trace
 * lines when asked. ExifReport turns any exception into a report that still names the file.
 * RunExifCommand hands the files to ForEachInOrder with the chosen job count, writes each text to
 * the output, and checks the stream once at the end.
 */
#include "cli/ExifCommand.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "base/Exception.h"
#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "cli/JsonText.h"
#include "datetime/DateTime.h"
#include "datetime/DateTimeFormats.h"
#include "exif/ImgData.h"
#include "exif/TagListing.h"
#include "photolist/ParallelReads.h"
#include "photolist/PhotoFacts.h"

namespace kadrum {

namespace {

// What one reader gives for one file, and what the photo list would make of it.
struct FileReport {
    bool result = false;
    std::string status;
    bool hasExif = false;
    std::string dateText;
    std::optional<TDateTime> shotTime;
    // Holds text already translated for the CLI. It stays empty when the reader reports no
    // failure, and it is the only field set when reading threw.
    std::optional<std::string> error;
    std::vector<TagListing> tags;
    std::string trace;
    std::string makerTrace;
};

bool NeedsEverything(const ExifOptions& options) {
    return options.json || options.tags;
}

FileReport ReadReport(const std::string& path, const ExifOptions& options) {
    FileReport report;
    TimgData reader(NeedsEverything(options) ? BuildEverything : BuildTexts);
    const PhotoFacts facts = ReadPhotoFacts(reader, path);
    report.result = facts.Read;
    report.status = facts.Status;
    report.hasExif = facts.HasExif;
    report.dateText = facts.DateText;
    report.shotTime = facts.ShotTime;
    if (facts.Failure) {
        report.error = CoreMessageForCli(*facts.Failure);
    }
    if (options.tags) {
        report.tags = ListTags(reader);
    }
    // Trace texts are copied only when the reader has ExifInfo. Otherwise both stay empty but are
    // still written, as empty fields.
    if (options.trace && reader.ExifInfo) {
        report.trace = reader.ExifInfo->TraceText;
        report.makerTrace = reader.ExifInfo->MakerTraceText;
    }
    return report;
}

std::string IsoText(TDateTime value) {
    const DateTimeParts parts = DecodeDateTime(value);
    char text[48];
    // The fields are zero-padded to fixed widths, so the text sorts as it reads. snprintf
    // truncates rather than overrunning the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.year, parts.month,
                  parts.day, parts.hour, parts.minute, parts.second);
    return text;
}

void AppendKey(std::string& out, std::string_view key) {
    // Every key after the first gets a leading comma, which is why "path" is written by hand at
    // the start of the object.
    out += ',';
    AppendJsonString(out, key);
    out += ':';
}

void AppendJsonReport(std::string& out, const std::string& path, const FileReport& report,
                      const ExifOptions& options) {
    out += "{\"path\":";
    AppendJsonString(out, path);
    AppendKey(out, "result");
    out += report.result ? "true" : "false";
    AppendKey(out, "status");
    AppendJsonString(out, report.status);
    AppendKey(out, "has_exif");
    out += report.hasExif ? "true" : "false";
    AppendKey(out, "date_text");
    AppendJsonString(out, report.dateText);
    AppendKey(out, "shot_time");
    // An absent value is written as JSON null rather than an empty string, so a reader can tell
    // "no time" apart from an empty date text.
    if (report.shotTime) {
        AppendJsonString(out, IsoText(*report.shotTime));
    } else {
        out += "null";
    }
    AppendKey(out, "error");
    if (report.error) {
        AppendJsonString(out, *report.error);
    } else {
        out += "null";
    }
    if (options.tags) {
        AppendKey(out, "tags");
        out += '[';
        for (std::size_t i = 0; i < report.tags.size(); ++i) {
            const TagListing& tag = report.tags[i];
            // The first tag object opens without a comma and every later one with it. An empty
            // list gives [].
            out += i == 0 ? "{\"name\":" : ",{\"name\":";
            AppendJsonString(out, tag.name);
            AppendKey(out, "description");
            AppendJsonString(out, tag.description);
            AppendKey(out, "value");
            AppendJsonString(out, tag.value);
            AppendKey(out, "source");
            AppendJsonString(out, tag.source);
            out += '}';
        }
        out += ']';
    }
    if (options.trace) {
        AppendKey(out, "trace");
        AppendJsonString(out, report.trace);
        AppendKey(out, "maker_trace");
        AppendJsonString(out, report.makerTrace);
    }
    out += "}\n";
}

// A field of a plain line: line breaks and tabs would split the line, so they become blanks.
void AppendField(std::string& out, std::string_view text) {
    for (const char c : text) {
        out += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    }
}

// Trace texts hold one "\r\n"-led line per tag.
void AppendTraceLines(std::string& out, std::string_view kind, std::string_view trace) {
    while (!trace.empty()) {
        // Splits at either \r or \n, so "\r\n" leaves an empty piece that is skipped. "\r\nA\r\nB"
        // gives only the lines A and B.
        const std::size_t end = trace.find_first_of("\r\n");
        const std::string_view line = trace.substr(0, end);
        if (!line.empty()) {
            out += '\t';
            out += kind;
            out += '\t';
            AppendField(out, line);
            out += '\n';
        }
        if (end == std::string_view::npos) {
            break;
        }
        trace.remove_prefix(end + 1);
    }
}

void AppendPlainReport(std::string& out, const std::string& path, const FileReport& report,
                       const ExifOptions& options) {
    out += path;
    out += '\t';
    AppendField(out, report.dateText);
    out += '\n';
    if (options.tags) {
        for (const TagListing& tag : report.tags) {
            out += '\t';
            // The source is written raw, unlike the other fields, which AppendField clears of
            // breaks and tabs.
            out += tag.source;
            for (const std::string* field : {&tag.name, &tag.description, &tag.value}) {
                out += '\t';
                AppendField(out, *field);
            }
            out += '\n';
        }
    }
    if (options.trace) {
        AppendTraceLines(out, "trace", report.trace);
        AppendTraceLines(out, "maker_trace", report.makerTrace);
    }
}

}  // namespace

std::string ExifReport(const std::string& path, const ExifOptions& options) {
    std::string out;
    try {
        const FileReport report = ReadReport(path, options);
        if (options.json) {
            AppendJsonReport(out, path, report, options);
        } else {
            AppendPlainReport(out, path, report, options);
        }
    } catch (const std::exception& failure) {
        // Out of memory and the like: still one line for this file.
        out.clear();
        FileReport report;
        report.error = FailureForCli(failure);
        if (options.json) {
            AppendJsonReport(out, path, report, options);
        } else {
            out = path + "\t\n";
        }
    }
    return out;
}

int RunExifCommand(const ExifOptions& options, std::FILE* out, std::FILE* err) {
    const unsigned jobs = options.jobs != 0 ? options.jobs : DefaultReadJobs();
    ForEachInOrder(
        options.files.size(), jobs,
        [&](std::size_t i) { return ExifReport(options.files[i], options); },
        [out](const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); });
    // The stream's error indicator stays set once any write fails. One check after fflush
    // therefore covers every fwrite above as well as the flush itself.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fputs(
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "kadrum-cli: не удалось записать вывод\n"))
                .c_str(),
            err);
        return exitFailure;
    }
    return exitSuccess;
}

}  // namespace kadrum
