/*
 * Lists a folder tree ahead of a depth-first reader, with helper threads and the reader sharing
 * one mutex, a stack of folders nobody has started on, and a count of listed entries the reader
 * has not released. Whoever takes a folder marks it Listing, lists it without the lock, builds a
 * child node per subfolder and pushes them so the first comes out next, then marks it Listed and
 * wakes waiters. Helpers stop taking work while 65536 or more entries are unreleased; release
 * lowers the count again. The reader's listing call lists its folder itself if still queued, or
 * lists later folders while a helper finishes it, then waits.
 */
#include "list/FolderListingAhead.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "list/EntryList.h"
#include "list/PathRelation.h"
#include "platform/FaultInjection.h"

namespace zorv {

namespace {

constexpr unsigned kMostHelpers = 3;
constexpr int kSpinsBeforeSleeping = 200;

// A failed listing has no names to wipe; the optional is emptied either way, so the folder no
// longer holds its listing.
void wipeListing(std::optional<Result<std::vector<FolderEntry>>>& listing)
{
    if (listing && listing->ok()) {
        for (FolderEntry& item : listing->value()) {
            WipeString(item.name);
        }
    }
    listing.reset();
}

} // namespace

FolderListingAhead::Folder::~Folder()
{
    WipeString(m_name);
    wipeListing(m_listing);
}

// The root holds the whole path and is the first folder on the stack, which a helper may take as
// soon as it starts. If reserving or starting a thread throws, the helpers already started keep
// running.
FolderListingAhead::FolderListingAhead(std::string_view rootPath, unsigned helpers)
{
    m_root = std::make_unique<Folder>();
    m_root->m_name.assign(rootPath);
    m_queued.push_back(m_root.get());
    try {
        m_helpers.reserve(helpers);
        for (unsigned i = 0; i < helpers; ++i) {
            m_helpers.emplace_back([this] { helperLoop(); });
        }
    } catch (const std::exception&) {
        // Fewer helpers (or none) only make the walk slower: the reader lists what is left.
    }
}

FolderListingAhead::~FolderListingAhead()
{
    {
        // stopping is set under the lock, so a helper cannot check its predicate, miss the change
        // and then sleep for ever.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_workOrStop.notify_all();
    // A helper busy listing finishes that folder first; the tree is destroyed only after every
    // join.
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

unsigned FolderListingAhead::defaultHelpers()
{
    if (fileOperationsWatched()) {
        return 0;
    }
    // The reader lists too while it would otherwise wait, so one core is its own.
    const unsigned cores = std::thread::hardware_concurrency();
    // For example 8 cores give min(7, 3) = 3 helpers and 2 cores give 1; hardware_concurrency
    // returns 0 when it cannot tell, which, like 1 core, gives 0.
    return cores <= 1 ? 0 : std::min(cores - 1, kMostHelpers);
}

std::string FolderListingAhead::pathOf(const Folder& folder) const
{
    std::vector<const Folder*> chain;
    // Parents are collected up to the root, then names are joined from the root down; only the
    // root's name has no separator before it, so root "" and child usr give /usr.
    for (const Folder* step = &folder; step != nullptr; step = step->m_parent) {
        chain.push_back(step);
    }
    std::string path;
    path.reserve(4096);
    for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
        if (*step != m_root.get()) {
            path.push_back(kPathSeparator);
        }
        path.append((*step)->m_name);
    }
    return path;
}

bool FolderListingAhead::helpersMayGoOn() const
{
    // True to stop, or when a folder is queued and fewer than kEntriesAhead listed entries are
    // unreleased.
    return m_stopping || (!m_queued.empty() && m_entriesAhead < kEntriesAhead);
}

void FolderListingAhead::helperLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_workOrStop.wait(lock, [this] { return helpersMayGoOn(); });
        if (m_stopping) {
            return;
        }
        // The stack may hold only folders already taken, so this can find nothing; those are
        // popped on the way and the next wait sleeps.
        if (Folder* folder = takeQueued()) {
            folder->m_state = Folder::State::Listing;
            listAndPublish(*folder, lock);
        }
    }
}

void FolderListingAhead::listAndPublish(Folder& folder, std::unique_lock<std::mutex>& lock)
{
    std::vector<std::unique_ptr<Folder>> made;
    std::string path;
    try {
        // The path is built under the lock; listing runs without it so that others can take and
        // publish folders meanwhile.
        path = pathOf(folder);
        lock.unlock();
        // An empty path is the file-system root, listed as the separator alone.
        folder.m_listing.emplace(listFolder(path.empty() ? std::string(1, kPathSeparator) : path));
        if (folder.m_listing->ok()) {
            for (const FolderEntry& item : folder.m_listing->value()) {
                if (item.isFolder()) {
                    made.push_back(std::make_unique<Folder>());
                    made.back()->m_parent = &folder;
                    made.back()->m_name = item.name;
                }
            }
        }
        lock.lock();
        // Room on the stack is made inside the try, so the pushes below cannot throw once the
        // listing is in.
        m_queued.reserve(m_queued.size() + made.size());
    } catch (const std::bad_alloc&) {
        // The allocation may fail with or without the lock held; it is taken again either way, the
        // partial children and listing are dropped, and the failure is kept for listing to
        // rethrow.
        if (!lock.owns_lock()) {
            lock.lock();
        }
        made.clear();
        wipeListing(folder.m_listing);
        folder.m_failure = std::current_exception();
    }
    WipeString(path);
    // Nothing below allocates: room was made above.
    for (auto subfolder = made.rbegin(); subfolder != made.rend(); ++subfolder) {
        m_queued.push_back(subfolder->get());
    }
    folder.m_subfolders = std::move(made);
    if (folder.m_listing && folder.m_listing->ok()) {
        // Counted only for a good listing, matching what release subtracts.
        m_entriesAhead += folder.m_listing->value().size();
    }
    // Set only once listing and children are in place, because a spinning reader reads the state
    // without the lock.
    folder.m_state = Folder::State::Listed;
    m_listed.notify_all();
    m_workOrStop.notify_all();
}

const Result<std::vector<FolderEntry>>& FolderListingAhead::listing(Folder& folder)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Nobody has started it, so the reader lists it here even past the look-ahead limit, since it
    // needs it now.
    if (folder.m_state == Folder::State::Queued) {
        folder.m_state = Folder::State::Listing;
        listAndPublish(folder, lock);
    }
    // A helper is listing it: rather than sit idle, the reader lists what comes after it.
    while (folder.m_state != Folder::State::Listed) {
        // Later folders are taken only under the limit, so the reader runs no further ahead than
        // the helpers may.
        Folder* later = m_entriesAhead < kEntriesAhead ? takeQueued() : nullptr;
        if (later == nullptr) {
            waitUntilListed(folder, lock);
            break;
        }
        later->m_state = Folder::State::Listing;
        listAndPublish(*later, lock);
    }
    if (folder.m_failure) {
        std::rethrow_exception(folder.m_failure);
    }
    return *folder.m_listing;
}

void FolderListingAhead::waitUntilListed(const Folder& folder, std::unique_lock<std::mutex>& lock)
{
    // The helper will be done in a moment, and waking from a sleep can cost more than that.
    lock.unlock();
    // Up to 200 yields, reading the atomic state without the lock, before sleeping on m_listed.
    for (int i = 0; i < kSpinsBeforeSleeping && folder.m_state != Folder::State::Listed; ++i) {
        std::this_thread::yield();
    }
    lock.lock();
    m_listed.wait(lock, [&folder] { return folder.m_state == Folder::State::Listed; });
}

FolderListingAhead::Folder* FolderListingAhead::takeQueued()
{
    while (!m_queued.empty()) {
        Folder* folder = m_queued.back();
        m_queued.pop_back();
        // Folders the reader listed itself are still on the stack.
        if (folder->m_state == Folder::State::Queued) {
            return folder;
        }
    }
    return nullptr;
}

FolderListingAhead::Folder& FolderListingAhead::subfolder(Folder& folder, std::size_t n)
{
    // at throws std::out_of_range when n is past the folder's subfolder nodes.
    return *folder.m_subfolders.at(n);
}

void FolderListingAhead::release(Folder& folder)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (folder.m_listing && folder.m_listing->ok()) {
            // Subtracts what listAndPublish added; helpers are woken below because the count may
            // now be under the limit.
            m_entriesAhead -= folder.m_listing->value().size();
        }
        wipeListing(folder.m_listing);
    }
    m_workOrStop.notify_all();
}

} // namespace zorv
