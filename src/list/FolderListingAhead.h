#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Result.h"

namespace zorv {

// Lists a folder tree for a reader that goes through it depth first, in listing order.
// Helper threads list the folders the reader will come to next while it works on the
// current one, so that a walk costs about what the file system costs instead of that plus
// the work done for every entry. When no helper has got to a folder yet, the reader lists
// it itself, so with no helpers the folders are listed one after another in walk order.
// Names are wiped when the reader releases a folder and when the object goes.
class FolderListingAhead {
public:
    class Folder;

    // rootPath without a trailing '/' ("" is the file-system root).
    FolderListingAhead(std::string_view rootPath, unsigned helpers);
    ~FolderListingAhead();
    FolderListingAhead(const FolderListingAhead&) = delete;
    FolderListingAhead& operator=(const FolderListingAhead&) = delete;

    Folder& root() { return *m_root; }
    // The folder's listing, sorted by name, once it is there. Rethrows std::bad_alloc
    // when a helper ran out of memory listing it.
    const Result<std::vector<FolderEntry>>& listing(Folder& folder);
    // The folder of the n-th item of kind Folder in the folder's listing (n from 0).
    Folder& subfolder(Folder& folder, std::size_t n);
    // The reader is done with the folder's own listing; its subfolders stay available.
    void release(Folder& folder);

    // Helpers for a walk on this machine; none while tests count or fail file operations,
    // so that the n-th listing is the n-th folder of the walk.
    static unsigned defaultHelpers();

private:
    void helperLoop();
    // Lists the folder (its state already Listing) without the lock and publishes the result.
    void listAndPublish(Folder& folder, std::unique_lock<std::mutex>& lock);
    void waitUntilListed(const Folder& folder, std::unique_lock<std::mutex>& lock);
    // The next folder nobody has started on, off the stack; nullptr when there is none.
    Folder* takeQueued();
    std::string pathOf(const Folder& folder) const;
    bool helpersMayGoOn() const;

    // Listed entries not yet released by the reader; helpers wait above this.
    static constexpr std::size_t kEntriesAhead = 65536;

    std::mutex m_mutex;
    std::condition_variable m_workOrStop;
    std::condition_variable m_listed;
    // Each folder owns its subfolders; helpers are joined before the tree goes.
    std::unique_ptr<Folder> m_root;
    std::vector<Folder*> m_queued; // last in, first out: the reader's next folder is on top
    std::size_t m_entriesAhead = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_helpers;
};

class FolderListingAhead::Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

private:
    friend class FolderListingAhead;
    enum class State { Queued, Listing, Listed };

    const Folder* m_parent = nullptr;
    std::string m_name; // the root holds its whole path
    // Changed under the lock; read without it by a reader that waits a moment before sleeping.
    std::atomic<State> m_state = State::Queued;
    std::optional<Result<std::vector<FolderEntry>>> m_listing;
    std::exception_ptr m_failure;
    std::vector<std::unique_ptr<Folder>> m_subfolders;
};

} // namespace zorv
