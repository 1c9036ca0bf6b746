#pragma once

// Makes conversions to local time cheap for the whole run. With TZ unset, the C library looks
// the zone file up again on every conversion (a file status call per date read); naming the
// same file in TZ lets it keep the zone it has loaded. Call first thing in main(), before any
// thread starts. A TZ chosen by the user is left alone.
void pinLocalTimeZone();
