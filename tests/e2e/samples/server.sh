#!/usr/bin/env bash
# sample_server: a headless server on 127.0.0.1 and two sample clients. Both
# clients see the server's crates move and each other's chat; the clients
# end with Escape and the server with SIGTERM, all with status 0.
# Usage: server.sh <path-to-sample_server> (sample_client beside it)
set -u
SERVER="${1:?usage: server.sh <path-to-sample_server>}"
CLIENT="$(dirname "$SERVER")/sample_client"
source "$(dirname "$0")/../lib/net_session.bash"

start_server
start_client Ann
start_client Bo
wait_for server "joined Ann" 60
wait_for server "joined Bo" 60
# Whoever joined second said hello; the first welcomed it.
wait_for Ann "chat Bo: hello from Bo" 60
wait_for Bo "chat Ann: welcome Bo from Ann" 60
crates_moved Ann
crates_moved Bo
grep -q '^crate at ' "$WORK/server.log" || fail "the server printed no crate"
end_client Ann
wait_for server "left Ann" 30
end_client Bo
end_server
finish
echo "sample_server: two clients saw the crates move and each other's chat; all ended cleanly"
