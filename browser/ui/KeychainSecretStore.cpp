/*
 * Keeps one secret in the desktop keyring through QtKeychain, or in a file when no keyring
 * answers. MakeSecretStore chooses between the two by asking Available. Saving, loading, removing
 * and probing each create a job on the stack and pass it to RunJob, which makes the library's
 * asynchronous call a blocking one.
 */
#include "browser/ui/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <cstdlib>

#include "platform/Paths.h"

namespace mirvane {
namespace {

const char* const kService = "Pelinor";
const char* const kKey = "EncryptPass";

template <typename Job>
void RunJob(Job& job) {
    // The job lives on the caller's stack and is read after it finishes, so it must not delete
    // itself.
    job.setAutoDelete(false);
    job.setKey(kKey);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Other events are still handled during this wait.
    loop.exec();
}

}  // namespace

bool KeychainSecretStore::Save(const std::string& secret) {
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(QString::fromStdString(secret));
    RunJob(job);
    return job.error() == QKeychain::NoError;
}

std::optional<std::string> KeychainSecretStore::Load() {
    QKeychain::ReadPasswordJob job(kService);
    RunJob(job);
    if (job.error() != QKeychain::NoError) return std::nullopt;
    return job.textData().toStdString();
}

void KeychainSecretStore::Remove() {
    QKeychain::DeletePasswordJob job(kService);
    RunJob(job);
}

bool KeychainSecretStore::Available() {
    // Without a session bus no keyring can answer; asking would only wait.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
    QKeychain::ReadPasswordJob job(kService);
    RunJob(job);
    // A missing entry also counts: the keyring answered, it just holds no secret.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

std::unique_ptr<SecretStore> MakeSecretStore() {
    if (KeychainSecretStore::Available()) return std::make_unique<KeychainSecretStore>();
    return std::make_unique<FileSecretStore>(plat::JoinPath(PelinorFolder(), "Pelinor.secret"));
}

}  // namespace mirvane
