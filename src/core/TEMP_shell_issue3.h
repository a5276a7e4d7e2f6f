#pragma once
// TEMPORARY stand-ins for shell/options.h and the default click of the sound
// helpers until they land (issue 3). Delete at merge and include the real headers.
class Game;

namespace modOptions {
void subSetDefaultOptions(Game& g);
void subLoadOptions(Game& g);
void subSaveOptions(Game& g);
}  // namespace modOptions

namespace modMainModule {
void subPlayDefaultButtonSound(Game& g);
}  // namespace modMainModule
