/*
 * Holds the one key, built on the first call and shared afterwards.
 */
#include "data/services/toast_host.h"

ScaffoldMessengerKey& scaffoldMessengerKey()
{
    static ScaffoldMessengerKey key;
    return key;
}
