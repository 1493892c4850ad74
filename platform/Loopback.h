#pragma once

// TCP ports on 127.0.0.1, for servers started on loopback (tests, local tools).
namespace plat {

// A port nobody listens on right now (0 when none could be had).
int FreeLoopbackPort();
// True when something accepts a connection on 127.0.0.1:port.
bool LoopbackPortAnswers(int port);

}  // namespace plat
