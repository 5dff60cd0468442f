#include "app/command_feedback.h"

namespace quorrin {
namespace {

class SilentFeedback final : public CommandFeedback {
  public:
    void commandStarted(CommandKind /*kind*/) override {}
    void pageStarted(int /*page*/, int /*pages*/) override {}
    void notice(const CommandNotice& /*notice*/) override {}
};

}  // namespace

CommandFeedback& silentFeedback() {
    // Stateless, so sharing one between threads is harmless.
    static SilentFeedback silent;
    return silent;
}

}  // namespace quorrin
