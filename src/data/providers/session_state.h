#pragma once

// The inactivity session: active, warned after a long inactivity (or an expired session found by
// a server call), or expired once the warning has run out.
enum class SessionState { SessionActive, SessionWarning, SessionExpired };
