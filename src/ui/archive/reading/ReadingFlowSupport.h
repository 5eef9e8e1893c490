#pragma once

namespace zorv {

class ApplicationContext;
class Interaction;
class MainView;

// What the reading flows share: the small memory test before a command touches the list or
// an archive, and the way back to files mode.

// False (after telling the person) when not even a small block can be had.
bool memoryAvailable(Interaction& port);

// Forgets the open archive (its key, comment and flags, the working key, the Compress check
// box) and shows files mode with an empty list.
void closeOpenArchive(MainView& view, ApplicationContext& context);

// The focus goes back to the list, so the next key acts on it.
void focusList(MainView& view);

} // namespace zorv
