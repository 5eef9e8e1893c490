#pragma once

#include <string>

namespace zorv {

class ApplicationContext;
class MainWindow;

// What a person does with an archive that already exists: open it, decrypt what is marked,
// look at what is known about it, delete it. Each flow runs in the main window it is given,
// with its own windows kept beside that window (see ArchiveReadingWindows).

// Opens the archive at path, as after the file dialog (or, in the decrypting stub, its own
// file): the key input window (asked again after a wrong key when the person chooses Retry),
// the progress window while the name block is read, then the main window in decryption or
// update mode. False when the person gave up or the archive could not be opened; the window
// is then in files mode with an empty list. offerUpdate false leaves "Open for update" out.
bool openArchiveFile(MainWindow& window, ApplicationContext& context, const std::string& path, bool offerUpdate = true);

// " Open [C Ins]": closing the open archive or clearing the list (each after a question), the
// file dialog, then openArchiveFile.
void runOpenArchive(MainWindow& window, ApplicationContext& context, bool offerUpdate = true);

// "Decrypt [C Ent]": the location window, then the marked entries decrypted with the progress
// window and one summary. A clean run that wrote files closes the archive.
void runDecrypt(MainWindow& window, ApplicationContext& context);

// "Archive info [Ci]": the information window for the open archive.
void runArchiveInfo(MainWindow& window, ApplicationContext& context);

// "Delete [Cd]": two questions with the information window between them, then every volume
// deleted and the window back in files mode.
void runDeleteArchive(MainWindow& window, ApplicationContext& context);

} // namespace zorv
