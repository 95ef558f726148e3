#include "base/Exception.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/OsError.h"

namespace kadrum {
namespace {

TEST(WithFullStop, AddsOneWhenTheLastCharacterSortsAfterTheFullStop) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"Invalid index", "Invalid index."},
        {"Стартовый номер должен быть положительным числом",
         "Стартовый номер должен быть положительным числом."},
        {"Can't clear directory \"/a\"", "Can't clear directory \"/a\""},
        {"Invalid data type for 'Left'", "Invalid data type for 'Left'"},
        {"Done.", "Done."},
        {"a/", "a/."},
        {"a-", "a-"},
        {"a 1", "a 1."},
        {"Ошибка …", "Ошибка …."},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(WithFullStop(c.message), c.shown);
    }
}

TEST(FillPattern, FillsEachMarkerWithItsPart) {
    struct Case {
        std::string pattern;
        std::vector<std::string> arguments;
        std::string filled;
    };
    const Case cases[] = {
        {"Не удалось скопировать %1 в %2: %3",
         {"/card/IMG_1.JPG", "/photos/001.JPG", "нет места на устройстве"},
         "Не удалось скопировать /card/IMG_1.JPG в /photos/001.JPG: нет места на устройстве"},
        // A part that looks like a marker stays as it is.
        {"%2 and %1", {"%2", "x"}, "x and %2"},
        // A marker without its part, and a lone percent sign, stay.
        {"100% of %3", {"a"}, "100% of %3"},
        {"%", {}, "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FillPattern(c.pattern, c.arguments), c.filled);
    }
}

// A message keeps its code and its parts to the place that shows it; what() is the Russian text,
// every part put in.
TEST(MessageText, FillsItsCodesTextWithItsParts) {
    struct Case {
        const char* name;
        MessageText message;
        std::string russian;
    };
    const std::string path = "/card/IMG_1.JPG";
    const Case cases[] = {
        {"a code without parts", MessageCode::TargetDirectoryMissing,
         "Целевая директория не указана"},
        {"paths and a reason of the program's own",
         {MessageCode::CopyFailed, {path, std::string("/photos/001.JPG"), OsErrorReason(ENOSPC)}},
         "Не удалось скопировать /card/IMG_1.JPG в /photos/001.JPG: нет места на устройстве"},
        {"a whole message as a part",
         {MessageCode::FileFailed, {path, MessageCode::FileTimeUnreadable}},
         "/card/IMG_1.JPG: Не удалось прочитать время файла"},
        {"a part that looks like a marker stays as it is",
         {MessageCode::NotDateTime, {std::string("%1 %2")}},
         "'%1 %2' не является датой и временем"},
        {"a text shown as it is", std::string("as it is"), "as it is"},
        {"no message", MessageText(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.message.Filled(), c.russian);
        const Exception failure(c.message);
        EXPECT_EQ(failure.what(), c.russian);
        EXPECT_EQ(failure.Message(), c.message);
        EXPECT_EQ(failure.Code(), c.message.Code());
    }
    EXPECT_TRUE(MessageText().IsEmpty());
    EXPECT_FALSE(MessageText(MessageCode::Renaming).IsEmpty());
}

// A window and kadrum-cli word a message in their language through MessageWording.
TEST(MessageText, TakesItsWordsFromTheWording) {
    const MessageWording upper{
        [](MessageCode code) {
            return code == MessageCode::ReadFailed ? std::string("READ %1: %2") : std::string("?");
        },
        "C"};
    const MessageText message = FileFailure(MessageCode::ReadFailed, {std::string("/a b")}, EPROTO);
    EXPECT_EQ(message.Filled(upper), "READ /a b: " + SystemErrorText(EPROTO, "C"));
}

TEST(MessageOf, KeepsTheReasonOfAFailureThatIsNotTheProgramsOwn) {
    EXPECT_EQ(MessageOf(Exception(MessageCode::RowIndexInvalid)),
              MessageText(MessageCode::RowIndexInvalid));
    const std::bad_alloc outOfMemory;
    EXPECT_EQ(MessageOf(outOfMemory),
              MessageText(MessageCode::UnexpectedFailure, {std::string(outOfMemory.what())}));
    EXPECT_EQ(MessageOf(outOfMemory).Filled(),
              std::string("Непредвиденная ошибка: ") + outOfMemory.what());
}

// Common system errors get the program's own reasons, translated as any text; the others the C
// library's words, in the locale of the language where the system has it.
TEST(OsErrorReason, IsTheProgramsOwnForCommonCodesAndTheCLibrarysElse) {
    EXPECT_EQ(OsErrorReason(ENOSPC), MessageText(MessageCode::ReasonNoSpace));
    EXPECT_EQ(OsErrorReason(EACCES), MessageText(MessageCode::ReasonNoAccess));
    EXPECT_EQ(OsErrorReason(ENOENT).Filled(), "нет такого файла или каталога");
    EXPECT_EQ(OsErrorReason(ENXIO), OsErrorReason(ENODEV));

    const MessageText protocol = OsErrorReason(EPROTO);
    EXPECT_FALSE(protocol.Code());
    EXPECT_EQ(protocol.SystemError(), EPROTO);
    const locale_t c = ::newlocale(LC_MESSAGES_MASK, "C", locale_t{});
    ASSERT_NE(c, locale_t{});
    // The C library's text of an unknown code lives only until its next call: copied at once.
    const std::string protocolText = ::strerror_l(EPROTO, c);
    const std::string unknownText = ::strerror_l(123456, c);
    EXPECT_EQ(SystemErrorText(EPROTO, "C"), protocolText);
    EXPECT_EQ(SystemErrorText(123456, "C"), unknownText);
    ::freelocale(c);
    // A locale the system lacks falls back to the C locale's words.
    EXPECT_EQ(SystemErrorText(EPROTO, "xx_NOWHERE.UTF-8"), SystemErrorText(EPROTO, "C"));
    // Russian words where the system has the Russian locale.
    if (const locale_t russian = ::newlocale(LC_MESSAGES_MASK, "ru_RU.UTF-8", locale_t{});
        russian != locale_t{}) {
        EXPECT_EQ(protocol.Filled(), ::strerror_l(EPROTO, russian));
        ::freelocale(russian);
    } else {
        EXPECT_EQ(protocol.Filled(), SystemErrorText(EPROTO, "C"));
    }
}

TEST(FileFailure, EndsWithTheReason) {
    const MessageText message = FileFailure(MessageCode::ReadFailed, {std::string("/a b")}, EIO);
    EXPECT_EQ(message, MessageText(MessageCode::ReadFailed,
                                   {std::string("/a b"), MessageCode::ReasonInputOutput}));
    EXPECT_EQ(message.Filled(), "Не удалось прочитать /a b: ошибка ввода-вывода");
    try {
        RaiseFileError(MessageCode::WriteFailed, {std::string("/x")}, EROFS);
        ADD_FAILURE() << "no failure";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Code(), MessageCode::WriteFailed);
        EXPECT_STREQ(failure.what(), "Не удалось записать /x: файловая система только для чтения");
    }
}

}  // namespace
}  // namespace kadrum
