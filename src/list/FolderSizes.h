#pragma once

#include "list/EntryList.h"

namespace zorv {

// Every folder entry (kind 1 or 3) in state 0, 3, 4, 8 or 9 gets as its size the sum of the
// sizes of the files (kind 4) in state 0, 3 or 4 inside it: the folder sizes an archive
// stores once its files are written.
void UpdateFolderSizes(EntryList& list);

// Every top-level folder that has been walked gets as its size the sum of the sizes of the
// files (kind 4) inside it; one not yet walked keeps -1, since its files are not known.
void SumTopLevelFolderSizes(EntryList& list);

} // namespace zorv
