-- wrk's requests for bench/server: ROUTE names what each connection asks for, ACCOUNTS the file
-- of registered "email password" lines that login and update take in turn, RUN a word that
-- keeps this run's new addresses apart from every earlier run's. Every request closes its
-- connection, as the game's client does.
local route = os.getenv("ROUTE") or "floor"
local run = os.getenv("RUN") or "0"
local accounts = {}
local counter = 0
local threads = {}

function setup(thread)
  thread:set("id", #threads + 1)
  table.insert(threads, thread)
end

function init(args)
  local file = os.getenv("ACCOUNTS")
  if file and (route == "login" or route == "update") then
    for line in io.lines(file) do
      local email, password = line:match("^(%S+) (%S+)$")
      if email then table.insert(accounts, {email, password}) end
    end
  end
  wrk.headers["Connection"] = "close"
  -- Each thread starts at its own place, so that two connections rarely share an account.
  counter = (tonumber(id) or 1) * 977
end

local paths = {
  floor = "/", basics = "/basic/orv/start/get", config = "/config",
  level = "/lttr/dataTRNEW.json",
}

function request()
  counter = counter + 1
  local path = paths[route]
  if path then return wrk.format("GET", path) end
  local body
  if route == "register" then
    body = string.format('{"email":"b%s-%s-%d@bench.invalid"}', run, id, counter)
    path = "/orvuser/player/newplayer"
  else
    local a = accounts[counter % #accounts + 1]
    if route == "login" then
      body = string.format('{"email":"%s","password":"%s"}', a[1], a[2])
      path = "/orvuser/player/login"
    else
      body = string.format('{"email":"%s","password":"%s","s1data":"%d","diamond":%d}', a[1],
                           a[2], counter, counter % 1000)
      path = "/orvuser/player/updatedata"
    end
  end
  return wrk.format("POST", path, {["Content-Type"] = "application/json"}, body)
end

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local e = summary.errors
  io.stderr:write(string.format("RESULT %.0f %.1f %.1f %d %d\n", summary.requests / seconds,
                                latency:percentile(50) / 1000, latency:percentile(99) / 1000,
                                e.status, e.connect + e.read + e.write + e.timeout))
end
