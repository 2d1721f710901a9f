// The root of every class of the profile library.
//
// It gives each object a virtual destructor (containers destroy what they own through it), a
// class code that equality tests check before they read another object's fields, an equality
// operation that containers search with, and a status field in which a constructor that cannot
// finish its work leaves a code instead of throwing.
#pragma once

#include <cstdint>

#include "profile/ProfileStatus.h"

namespace qm {

// Class codes returned by classCode(). Classes that do not override it share the root's code.
namespace ClassCode {
inline constexpr std::int32_t ROOT = 1;
inline constexpr std::int32_t TEXT_FILE = 40;
inline constexpr std::int32_t PROFILE_DEFAULT = 45;
inline constexpr std::int32_t LIST_NODE = 62;
inline constexpr std::int32_t KEY_VALUE = 97;
}  // namespace ClassCode

class ProfileObject {
  public:
    ProfileObject() = default;
    ProfileObject(const ProfileObject&) = default;
    ProfileObject& operator=(const ProfileObject&) = default;
    virtual ~ProfileObject() = default;

    virtual std::int32_t classCode() const { return ClassCode::ROOT; }
    // True only for this very object; classes with value semantics override it and compare
    // classCode() first, so that they never read another class's fields.
    virtual bool isEqual(const ProfileObject& other) const { return this == &other; }

    ProfileStatus status() const { return status_; }
    void setStatus(ProfileStatus status) { status_ = status; }

  private:
    ProfileStatus status_ = PROFILE_OK;
};

}  // namespace qm
