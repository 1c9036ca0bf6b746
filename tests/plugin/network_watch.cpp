/*
 * Keeps a record of name lookups and of packets bound for IPv4 or IPv6 addresses, by standing in
 * front of the C library's networking functions. Each wrapper finds the next definition of its
 * function once, notes the call, then passes it on unchanged and returns its result. Noting comes
 * first, so an attempt that fails is listed too. The flag, the lock and the two lists belong to
 * the process, not to a NetworkWatch object: two watches alive together would share them, and the
 * first to end would stop the recording for both.
 */
#include "network_watch.h"

#include <QMutex>
#include <QMutexLocker>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>

namespace {

// Atomic because the wrappers read it on whichever thread makes the call, before taking the lock.
std::atomic<bool> watching { false };

// The lock and lists are built at first use, so a wrapper called during static initialisation
// finds them ready.
QMutex& watchLock()
{
    static QMutex lock;
    return lock;
}
QStringList& seenLookups()
{
    static QStringList names;
    return names;
}
QStringList& seenSends()
{
    static QStringList sends;
    return sends;
}

void noteLookup(const char* name)
{
    if (!watching)
        return;
    const QMutexLocker locker(&watchLock());
    seenLookups() << QString::fromUtf8(name ? name : "");
}

// The caller must have checked isInternet(): whatever is not AF_INET is read as IPv6. Ports are
// stored in network order, so the bytes 0x0D 0x96 give 3478. Brackets keep an IPv6 address apart
// from its port, as in "[::1]:53".
QString endpointText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (address->sa_family == AF_INET) {
        sockaddr_in in {};
        memcpy(&in, address, sizeof in);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        return QStringLiteral("%1:%2").arg(QLatin1String(text)).arg(ntohs(in.sin_port));
    }
    sockaddr_in6 in6 {};
    memcpy(&in6, address, sizeof in6);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    return QStringLiteral("[%1]:%2").arg(QLatin1String(text)).arg(ntohs(in6.sin6_port));
}

bool isInternet(const sockaddr* address)
{
    return address && (address->sa_family == AF_INET || address->sa_family == AF_INET6);
}

// A failed query gives 0, which matches neither SOCK_STREAM nor SOCK_DGRAM, so the callers note
// nothing.
int socketType(int fd)
{
    int type = 0;
    socklen_t length = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 ? type : 0;
}

void noteSend(const char* kind, const sockaddr* address)
{
    if (!watching || !isInternet(address))
        return;
    const QMutexLocker locker(&watchLock());
    seenSends() << QLatin1String(kind) + QLatin1Char(' ') + endpointText(address);
}

// A datagram sent on a connected socket goes to the socket's peer.
void noteConnectedSend(int fd)
{
    // The lock is left to noteSend(): QMutex is not recursive, so holding it here would deadlock.
    if (!watching || socketType(fd) != SOCK_DGRAM)
        return;
    sockaddr_storage peer {};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0)
        noteSend("udp", reinterpret_cast<const sockaddr*>(&peer));
}

// RTLD_NEXT searches the objects loaded after this one. Calling the function by its plain name
// would come back to the wrapper and recurse without end.
template<typename Function> Function nextDefinition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    static const auto real = nextDefinition<decltype(&getaddrinfo)>("getaddrinfo");
    noteLookup(node);
    return real(node, service, hints, result);
}

hostent* gethostbyname(const char* name)
{
    static const auto real = nextDefinition<decltype(&gethostbyname)>("gethostbyname");
    noteLookup(name);
    return real(name);
}

int connect(int fd, const sockaddr* address, socklen_t length)
{
    static const auto real = nextDefinition<decltype(&connect)>("connect");
    // Connecting a datagram socket only sets its peer, so those are noted when they send.
    if (socketType(fd) == SOCK_STREAM)
        noteSend("tcp", address);
    return real(fd, address, length);
}

ssize_t sendto(
    int fd, const void* data, size_t size, int flags, const sockaddr* address, socklen_t length)
{
    static const auto real = nextDefinition<decltype(&sendto)>("sendto");
    if (address)
        noteSend("udp", address);
    else
        noteConnectedSend(fd);
    return real(fd, data, size, flags, address, length);
}

ssize_t send(int fd, const void* data, size_t size, int flags)
{
    static const auto real = nextDefinition<decltype(&send)>("send");
    noteConnectedSend(fd);
    return real(fd, data, size, flags);
}

ssize_t sendmsg(int fd, const msghdr* message, int flags)
{
    static const auto real = nextDefinition<decltype(&sendmsg)>("sendmsg");
    if (message && message->msg_name)
        noteSend("udp", static_cast<const sockaddr*>(message->msg_name));
    else
        noteConnectedSend(fd);
    return real(fd, message, flags);
}

int sendmmsg(int fd, mmsghdr* messages, unsigned int count, int flags)
{
    static const auto real = nextDefinition<decltype(&sendmmsg)>("sendmmsg");
    // Every message can name its own destination, so a batch of three internet datagrams gives
    // three entries.
    for (unsigned int i = 0; i < count; ++i) {
        if (messages[i].msg_hdr.msg_name)
            noteSend("udp", static_cast<const sockaddr*>(messages[i].msg_hdr.msg_name));
        else
            noteConnectedSend(fd);
    }
    return real(fd, messages, count, flags);
}

} // extern "C"

NetworkWatch::NetworkWatch()
{
    // Emptied before the flag goes up; the other order could erase calls already noted for this
    // watch.
    clear();
    watching = true;
}

NetworkWatch::~NetworkWatch()
{
    watching = false;
}

QStringList NetworkWatch::lookups() const
{
    const QMutexLocker locker(&watchLock());
    return seenLookups();
}

QStringList NetworkWatch::sends() const
{
    const QMutexLocker locker(&watchLock());
    return seenSends();
}

void NetworkWatch::clear()
{
    const QMutexLocker locker(&watchLock());
    seenLookups().clear();
    seenSends().clear();
}
