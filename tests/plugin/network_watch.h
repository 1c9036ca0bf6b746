#pragma once

#include <QStringList>

// What this process asks of the network through the C library while a watch lives: every name
// looked up (getaddrinfo, gethostbyname) and everything that puts a packet on an IPv4 or IPv6
// network (a TCP connection opened, a datagram sent). The suite's executable defines those
// functions in front of the C library's (it exports its symbols) and passes every call on, so the
// calls of the libraries it loads reach the watch too: the web engine's network service runs in
// this process. A connected UDP socket that sends nothing puts nothing on the network and is not
// counted.
class NetworkWatch
{
public:
    NetworkWatch();
    ~NetworkWatch();
    NetworkWatch(const NetworkWatch&) = delete;
    NetworkWatch& operator=(const NetworkWatch&) = delete;

    // The names looked up, in order.
    QStringList lookups() const;
    // What went out, as "tcp <address>:<port>" or "udp <address>:<port>", in order.
    QStringList sends() const;
    void clear();
};
