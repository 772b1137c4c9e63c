-- wrk script of bench/accounts/run: one account request a connection ("Connection: close", as
-- the game's client sends). ROUTE (register, login or update) and ACCOUNTS (a file of
-- "email password" lines, for login and update) come from the environment.
local route = os.getenv("ROUTE")
local paths = {register = "/orvuser/player/newplayer", login = "/orvuser/player/login",
               update = "/orvuser/player/updatedata"}
local headers = {["Content-Type"] = "application/json", ["Connection"] = "close"}
local counter, accounts = 0, {}
wrong = 0  -- a global, so done() can read every thread's

local threads = {}
function setup(thread)
  table.insert(threads, thread)
  thread:set("tid", #threads)
end

function init(args)
  local file = os.getenv("ACCOUNTS")
  if file and route ~= "register" then
    for line in io.lines(file) do
      local email, password = line:match("(%S+) (%S+)")
      if email then table.insert(accounts, {email, password}) end
    end
  end
end

function request()
  counter = counter + 1
  local body
  if route == "register" then
    body = string.format('{"email":"b%d-%d-%d@example.com","s1data":"1@1@0@null","diamond":5}',
                         os.time(), tid, counter)
  else
    local a = accounts[(counter * 7 + tid) % #accounts + 1]
    body = string.format('{"email":"%s","password":"%s","s1data":"%d@1@%d@null","diamond":%d}',
                         a[1], a[2], counter % 50 + 1, counter % 50, counter)
  end
  return wrk.format("POST", paths[route], headers, body)
end

local expected = {register = '"resultCode":200', login = '"resultCode":400',
                  update = '"resultCode":1000'}
function response(status, headers, body)
  if not body:find(expected[route], 1, true) then wrong = wrong + 1 end
end

function done(summary, latency, requests)
  local bad = 0
  for _, t in ipairs(threads) do bad = bad + t:get("wrong") end
  io.write(string.format("RESULT %s rps=%.1f p50=%.1fms p99=%.1fms answered=%d wrong=%d\n",
                         route, summary.requests / (summary.duration / 1e6),
                         latency:percentile(50) / 1000, latency:percentile(99) / 1000,
                         summary.requests, bad))
end
