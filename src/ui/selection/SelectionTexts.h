/*
 * Holds the selection window's captions, hints and help texts as untranslated literals marked with
 * QT_TRANSLATE_NOOP, so the translation tools collect them under the SelectionWindow context.
 * shown() turns one of them into the text the person reads. The literals themselves are the
 * translation keys, so changing a character, a space or a bracket separates a text from its
 * translations.
 */
#pragma once

#include <QtGlobal>

#include "ui/Translation.h"

// The selection window's texts, word for word as the person reads them.
namespace zorv::selectiontext {

// The translation context of every text below, and the text as the person reads it.
inline constexpr const char* kContext = "SelectionWindow";
// Every literal here is marked with the same context string as kContext, which shown passes on;
// the two must stay equal, or no translation is found.
inline QString shown(const char* text)
{
    return shownText(kContext, text);
}

// The leading space is part of the key and of the shown title.
inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("SelectionWindow", " Selection of Folders / Files");
inline constexpr const char* kGroupCaption =
    QT_TRANSLATE_NOOP("SelectionWindow", "Choose Folders and Files to Encrypt or Wipe");
inline constexpr const char* kNameColumn = QT_TRANSLATE_NOOP("SelectionWindow", "Folder / File Name");
inline constexpr const char* kSizeColumn = QT_TRANSLATE_NOOP("SelectionWindow", "Size");
// Button captions name their key in brackets; the window handles those keys itself.
inline constexpr const char* kNewLocationCaption = QT_TRANSLATE_NOOP("SelectionWindow", "[Ins]");
// Also serves as the filter field's accessible name.
inline constexpr const char* kFilterLabel = QT_TRANSLATE_NOOP("SelectionWindow", "Fltr");
inline constexpr const char* kDefaultFilterCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Default");
// The Add, Add All and Finish captions also serve as their buttons' accessible names, so the key
// names are read out too.
inline constexpr const char* kAddCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Add [Spc]");
inline constexpr const char* kAddAllCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Add All [C Spc]");
inline constexpr const char* kFinishCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Finish [Esc]");
inline constexpr const char* kFolderPickerTitle = QT_TRANSLATE_NOOP("SelectionWindow", "Choose new location...");

// The list's right-click menu.
inline constexpr const char* kAddMenuItem = QT_TRANSLATE_NOOP("SelectionWindow", "Add");
// Each menu item calls the same slot as the button of the same name.
inline constexpr const char* kAddAllMenuItem = QT_TRANSLATE_NOOP("SelectionWindow", "Add All");
inline constexpr const char* kNewLocationMenuItem = QT_TRANSLATE_NOOP("SelectionWindow", "New Location");
inline constexpr const char* kFinishMenuItem = QT_TRANSLATE_NOOP("SelectionWindow", "Finish");

// Accessible names and the hints shown when the pointer rests on a control.
inline constexpr const char* kLocationName = QT_TRANSLATE_NOOP("SelectionWindow", "Location");
inline constexpr const char* kLocationHint = QT_TRANSLATE_NOOP("SelectionWindow", "Folder shown in the list");
// The accessible name of the [Ins] button, spelling out what its short caption means.
inline constexpr const char* kNewLocationName = QT_TRANSLATE_NOOP("SelectionWindow", "Choose new location [Ins]");
inline constexpr const char* kNewLocationHint = QT_TRANSLATE_NOOP("SelectionWindow", "Choose another folder (Insert)");
// The list gets its name, hint and help set one by one, not through the three-part help of the
// other controls.
inline constexpr const char* kListName = QT_TRANSLATE_NOOP("SelectionWindow", "Folders and files");
inline constexpr const char* kListHint =
    QT_TRANSLATE_NOOP("SelectionWindow", "Enter opens a folder, Space adds the selected lines");
inline constexpr const char* kFilterHint = QT_TRANSLATE_NOOP("SelectionWindow", "Which files are listed");
inline constexpr const char* kDefaultFilterHint = QT_TRANSLATE_NOOP("SelectionWindow", "List every file (*.*)");
inline constexpr const char* kAddHint =
    QT_TRANSLATE_NOOP("SelectionWindow", "Add the selected folders and files (Space)");
inline constexpr const char* kAddAllHint =
    QT_TRANSLATE_NOOP("SelectionWindow", "Add every folder and file (Ctrl+Space)");
inline constexpr const char* kFinishHint = QT_TRANSLATE_NOOP("SelectionWindow", "Back to the main window (Esc)");

// The help texts of the right mouse button (and the screen reader's descriptions).
inline constexpr const char* kLocationHelp =
    QT_TRANSLATE_NOOP("SelectionWindow", "The folder whose folders and files are listed below. Type the full path of "
                                         "another folder (beginning with /) and press Enter to go there; a folder that "
                                         "does not exist leaves the location as it is.");
inline constexpr const char* kNewLocationHelp =
    QT_TRANSLATE_NOOP("SelectionWindow", "Opens a folder browser in which you choose the folder to be listed. Insert "
                                         "does the same from anywhere in this window.");
// The escaped quotes belong to the literal, and so to the translation key.
inline constexpr const char* kListHelp = QT_TRANSLATE_NOOP(
    "SelectionWindow", "The folders and files of the location. Enter or a double click opens a folder (\" . .\" "
                       "goes up one folder) or adds a file. Space adds the selected lines, Ctrl+Space adds all "
                       "lines, Insert chooses a new location, Esc finishes. The right mouse button opens a menu "
                       "with the same commands.");
inline constexpr const char* kFilterHelp =
    QT_TRANSLATE_NOOP("SelectionWindow", "Only files whose names match this pattern are listed; folders are always "
                                         "listed. * stands for any characters, ? for one character, [abc] for one of "
                                         "the characters in brackets and [a-z] for one of a range; letter case does "
                                         "not matter. *.* lists every file. Press Enter to apply the filter.");
// Goes with the Default button, which puts the default filter back and applies it at once.
inline constexpr const char* kDefaultFilterHelp =
    QT_TRANSLATE_NOOP("SelectionWindow", "Puts the filter *.* back, so that every file is listed.");
inline constexpr const char* kAddHelp =
    QT_TRANSLATE_NOOP("SelectionWindow", "Puts the selected folders and files on the main list, to be encrypted or "
                                         "wiped, or added to the open archive. A folder brings everything inside it.");
inline constexpr const char* kAddAllHelp =
    QT_TRANSLATE_NOOP("SelectionWindow", "Puts every folder and file of the list on the main list.");
// Finish, Esc and closing the window all end the same way, emptying the list before returning.
inline constexpr const char* kFinishHelp =
    QT_TRANSLATE_NOOP("SelectionWindow", "Closes this window and returns to the main list.");

} // namespace zorv::selectiontext
