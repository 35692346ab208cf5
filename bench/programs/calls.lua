local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

-- Lua has no by-reference arguments: the total travels in a one-element
-- table, as close as it gets to MMBasic's reference.
local function addto(t, v)
  t[1] = t[1] + v
end

local N = tonumber(arg[1])
local total = 0
for r = 1, N do
  total = total + fib(24)
end
local s = {0}
for i = 1, N * 50000 do
  addto(s, i % 10)
end
print("calls " .. total .. " " .. s[1])
