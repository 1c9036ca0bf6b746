#pragma once

// The inactivity session: active, warned after a long inactivity, expired once the warning has
// run out, or refused: a server call found that the server no longer takes the session's token,
// so that only a new sign-in goes on.
enum class SessionState { SessionActive, SessionWarning, SessionExpired, SessionRefused };
