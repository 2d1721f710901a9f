// The interface of a profile with an in-memory copy, and the copy itself.
//
// The copy is a list of ProfileSection objects in file order, followed by sections added in
// memory; the object owns the list and the sections. loadState is 0 while nothing is loaded and
// kLoaded once the copy is there. Profile is the one implementation; the operations are
// described there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/ObjectList.h"
#include "profile/ProfileDefault.h"
#include "profile/ProfileObject.h"
#include "profile/ProfileStatus.h"
#include "profile/ProfileStore.h"

namespace qm {

class ProfileBase : public ProfileObject {
  public:
    static constexpr std::uint8_t kNotLoaded = 0;
    static constexpr std::uint8_t kLoaded = 2;

    ProfileBase() = default;
    ProfileBase(const ProfileBase&) = delete;
    ProfileBase& operator=(const ProfileBase&) = delete;
    ~ProfileBase() override = default;

    std::uint8_t loadState() const { return loadState_; }
    void setLoadState(std::uint8_t state) { loadState_ = state; }
    // Destroys the in-memory copy, when there is one, and sets loadState to kNotLoaded.
    void releaseLoaded() {
        if (sections_) {
            loadState_ = kNotLoaded;
            sections_.reset();
        }
    }

    virtual std::unique_ptr<ProfileDefault> defaultById(std::int32_t id) = 0;
    virtual std::unique_ptr<ProfileDefault> defaultByName(std::string_view section,
                                                          std::string_view key) = 0;
    virtual ProfileStatus storeLoadedValue(std::string_view section, std::string_view key,
                                           std::optional<std::string_view> value,
                                           std::optional<std::string_view> defaultText) = 0;
    virtual ProfileStatus fetchLoadedValue(std::string_view section, std::string_view key,
                                           std::string& value) = 0;
    virtual OwningList findLoadedSection(std::string_view section) = 0;
    virtual void load() {}
    virtual ProfileStatus readValueById(std::int32_t id, std::string& value) = 0;
    virtual ProfileStatus readValue(std::string_view section, std::string_view key,
                                    std::string& value) = 0;
    virtual ProfileStatus readSection(std::string_view section, OwningList& entries) = 0;
    virtual ProfileStatus writeValueById(std::int32_t id, std::string_view value) = 0;
    virtual ProfileStatus writeValue(std::string_view section, std::string_view key,
                                     std::string_view value) = 0;
    virtual ProfileStatus removeKeyById(std::int32_t id) = 0;
    virtual ProfileStatus removeSection(std::string_view section) = 0;
    virtual ProfileStatus removeKey(std::string_view section, std::string_view key) = 0;
    virtual ProfileStatus renameSection(std::string_view oldName, std::string_view newName) = 0;
    virtual ProfileStatus stampSection(std::string_view section) = 0;

  protected:
    // The in-memory copy, or null.
    ObjectList* sections() const { return sections_.get(); }
    void setSections(OwningList sections) { sections_ = std::move(sections); }

  private:
    OwningList sections_;
    std::uint8_t loadState_ = kNotLoaded;
};

}  // namespace qm
