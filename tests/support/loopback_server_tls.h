#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// An https server on 127.0.0.1 whose certificate nobody signed, for checking
// that a client refuses it. It is the openssl command-line tool's test server
// (`openssl s_server`), given a key and certificate made for the purpose in
// a folder of its own, and it ends when this object goes.
namespace quorrin {

class SelfSignedTlsServer {
  public:
    SelfSignedTlsServer();
    ~SelfSignedTlsServer();
    SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer(SelfSignedTlsServer&&) = delete;
    SelfSignedTlsServer& operator=(SelfSignedTlsServer&&) = delete;

    // False when the tool is missing or the server did not come up.
    [[nodiscard]] bool listening() const { return listening_; }
    // "https://127.0.0.1:<port>" followed by `path`.
    [[nodiscard]] std::string url(std::string_view path) const;

  private:
    std::string folder_;
    int port_ = 0;
    pid_t server_ = -1;
    bool listening_ = false;
};

}  // namespace quorrin
