// The interface of a profile store, and the owning handle of the lists it hands out.
//
// A store reads a profile into sections, reads one section, looks one value up and writes one
// value. ProfileFile is the store that works directly on a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "profile/ObjectList.h"
#include "profile/ProfileObject.h"
#include "profile/ProfileStatus.h"

namespace qm {

// Destroys a list together with every element in it.
struct ListAndElementsDeleter {
    void operator()(ObjectList* list) const {
        list->clearAndDestroy();
        delete list;
    }
};

// A list whose owner also owns the elements: the sections of a whole profile, or the KeyValue
// pairs of one section.
using OwningList = std::unique_ptr<ObjectList, ListAndElementsDeleter>;

inline OwningList makeOwningList() {
    return OwningList(new ObjectList);
}

class ProfileStore : public ProfileObject {
  public:
    ProfileStore() = default;
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;
    ~ProfileStore() override = default;

    // Every section of the profile as a ProfileSection, in file order.
    virtual OwningList readAllSections() = 0;
    // The entries of one section as KeyValue pairs, in `entries`, which is replaced by a new
    // list in every case (empty unless the result is PROFILE_OK).
    virtual ProfileStatus readSection(std::string_view section, OwningList& entries) = 0;
    // Kept for the layout of the interface; the arguments have no meaning and nothing is done.
    virtual ProfileStatus reservedOperation(std::intptr_t first, std::intptr_t second) = 0;
    // One value; `value` is changed only when the result is PROFILE_OK.
    virtual ProfileStatus readValue(std::string_view section, std::string_view key,
                                    std::string& value) = 0;
    virtual ProfileStatus writeValue(std::string_view section, std::string_view key,
                                     std::string_view value) = 0;
};

}  // namespace qm
