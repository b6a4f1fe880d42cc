#pragma once

#include <sys/types.h>

// Faults of the services the tests run against.

// A process frozen with SIGSTOP for the object's life; SIGCONT on the way
// out, also when the test fails.
class TProcessoFermo
{
public:
    explicit TProcessoFermo(pid_t pid);
    ~TProcessoFermo();
    TProcessoFermo(const TProcessoFermo &) = delete;
    TProcessoFermo &operator=(const TProcessoFermo &) = delete;

private:
    pid_t FPid;
};

// The processes of the fixtures' Firebird server and X server.
pid_t PidServerFirebird();
pid_t PidServerX();

// Kills the Firebird server with SIGKILL and waits until it is gone.
void UccidiServerFirebird();
// Starts the Firebird server again from its folder, on the same port.
void RiavviaServerFirebird();
