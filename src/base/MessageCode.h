#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kadrum {

// Every fixed text the program's core shows the user: the failures it throws, the statuses of a
// run and the reasons that end a failure's message. Each code has one Russian text in the table
// of MessageCode.cpp, with %1 ... %9 where its parts go; the window and kadrum-cli translate it
// from there (qtlocale), so a text has one source whichever of them shows it.
enum class MessageCode : std::uint8_t {
    // What a run is doing, and how far it got.
    CheckingConflicts,
    ClearingDirectory,
    Renaming,
    CopiedSoFar,
    // The run's inputs.
    TargetDirectoryMissing,
    StartNumberNotPositive,
    DateHoldsSlash,
    // The target directory and the copies.
    TargetNotOpened,
    TargetInUse,
    CopyFailed,
    ReadFailed,
    WriteFailed,
    RemoveFailed,
    SourceNotRegular,
    SourceChanged,
    DirectoryNotSynced,
    // Verified copies and the backup.
    CopyNotReadBack,
    SourceReadsDiffer,
    CopyDiffers,
    DestinationCopiedAndVerified,
    DestinationCopied,
    BackupHoldsNames,
    BackupInsideTarget,
    NotEnoughRoom,
    NotEnoughRoomOnOneVolume,
    CopyingBytes,
    VerifyingBytes,
    // Clearing the target directory into the Trash.
    ClearingRootOrHome,
    ClearingSources,
    ClearingWithoutTrash,
    ClearingNotDirectory,
    ClearingTrash,
    ClearedDirectoryChanged,
    TrashNotMade,
    TrashMoveFailed,
    // Why a volume's Trash cannot be used.
    ReasonSymbolicLink,
    ReasonNotDirectory,
    ReasonOtherOwner,
    // Adding photos to the list.
    FolderNotRead,
    FileFailed,
    AddCancelled,
    SkippedByMasks,
    FileTimeUnreadable,
    NotDateTime,
    // Reading a file's metadata.
    FileNotOpened,
    FileNotRegular,
    FileDamaged,
    NotInteger,
    // The window's own failures.
    PictureExtensionUnknown,
    PictureNotDecoded,
    RowIndexInvalid,
    SettingNotRead,
    SettingTypeWrong,
    SettingNotWritten,
    // A failure that is not the program's own (std::bad_alloc and the like).
    UnexpectedFailure,
    // The reasons of common system errors (OsErrorReason); the C library words the others.
    ReasonNoSpace,
    ReasonDiskQuota,
    ReasonNoAccess,
    ReasonNotPermitted,
    ReasonNoSuchFile,
    ReasonInputOutput,
    ReasonReadOnlyFileSystem,
    ReasonFileExists,
    ReasonIsDirectory,
    ReasonPathNotDirectory,
    ReasonNameTooLong,
    ReasonBusy,
    ReasonTooManyOpenFiles,
    ReasonFileTooLarge,
    ReasonNotSupported,
    ReasonTooManyLinks,
    ReasonInvalidArgument,
    ReasonDirectoryNotEmpty,
    ReasonCrossDevice,
    ReasonNoDevice,
    ReasonStaleHandle,
    ReasonTimedOut,
    ReasonTryAgain,
    ReasonOutOfMemory,  // stays last: messageCodeCount counts up to it
};

inline constexpr std::size_t messageCodeCount =
    static_cast<std::size_t>(MessageCode::ReasonOutOfMemory) + 1;

// The Russian text of `code`, with %1 ... %9 where its parts go.
std::string_view RussianText(MessageCode code);

// Every code, in table order: for the checks that every text has its translation.
std::span<const MessageCode> AllMessageCodes();

}  // namespace kadrum
