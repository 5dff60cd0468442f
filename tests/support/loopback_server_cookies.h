#pragma once

// WinInet keeps the cookies a response sets for as long as the process
// lives and sends them with every later request to the same host that does
// not turn cookies off, whatever port it uses; so cookies one test's server
// set would travel with another test's requests to 127.0.0.1. The libcurl
// stand-in keeps none beyond a request.
namespace quorrin {

// Forgets the cookies kept for 127.0.0.1 under the path "/".
void forgetLoopbackCookies();

}  // namespace quorrin
