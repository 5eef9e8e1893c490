#pragma once

#include <string>

namespace zorv {

class ApplicationContext;
class ArchiveReadingWindows;
class MainView;

// What a person does with an archive that already exists: open it, decrypt what is marked,
// look at what is known about it, delete it. Each flow runs in the main window seen through
// view, with the windows the family keeps beside that window (see ArchiveReadingWindows).

// Opens the archive at path, as after the file dialog (or, in the decrypting stub, its own
// file): the key input window (asked again after a wrong key when the person chooses Retry),
// the progress window while the name block is read, then the main window in decryption or
// update mode. False when the person gave up or the archive could not be opened; the window
// is then in files mode with an empty list. offerUpdate false leaves "Open for update" out.
bool openArchiveFile(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context,
                     const std::string& path, bool offerUpdate = true);

// " Open [C Ins]": closing the open archive or clearing the list (each after a question), the
// file dialog, then openArchiveFile.
void runOpenArchive(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context,
                    bool offerUpdate = true);

// "Decrypt [C Ent]": the location window, then the marked entries decrypted with the progress
// window and one summary. A clean run that wrote files closes the archive.
void runDecrypt(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context);

// "Archive info [Ci]": the information window for the open archive.
void runArchiveInfo(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context);

// "Delete [Cd]": two questions with the information window between them, then every volume
// deleted and the window back in files mode.
void runDeleteArchive(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context);

} // namespace zorv
