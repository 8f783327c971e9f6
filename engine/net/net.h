#pragma once
// Networking: servers, clients, their messages and the game-server list.

#include "net/client.h"
#include "net/half_float.h"
#include "net/messages.h"
#include "net/network_part.h"
#include "net/packet.h"
#include "net/server.h"
#include "net/server_list.h"
#include "net/terminal.h"
