#pragma once
#include <memory>

#include "browser/core/UserSettings.h"

namespace mirvane {

// The desktop keyring (Secret Service) through QtKeychain.
class KeychainSecretStore : public SecretStore {
public:
    bool Save(const std::string& secret) override;
    std::optional<std::string> Load() override;
    void Remove() override;
    // True when a keyring answers on this desktop.
    static bool Available();
};

// The keyring when one answers, else a file of the per-user folder only the user can read.
std::unique_ptr<SecretStore> MakeSecretStore();

}  // namespace mirvane
