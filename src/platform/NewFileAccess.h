#pragma once

namespace zorv {

// Who may use a file or folder that this program creates. Secrets (key files, the saved-keys
// list, settings, decrypted files) are made for their owner alone; an archive, which holds
// only ciphertext, gets what the umask allows, as most programs make their files.
enum class NewFileAccess {
    Umask,     // 0666 (folders 0777) less the umask
    OwnerOnly, // 0600 (folders 0700), whatever the umask; an existing file that File::open empties
               // or appends to loses every permission of its group and of others first (where
               // the file system keeps permissions at all)
};

} // namespace zorv
