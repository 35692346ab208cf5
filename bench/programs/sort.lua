local N = tonumber(arg[1])
local v, s, ix = {}, {}, {}
local x = 1
for i = 0, N - 1 do
  x = (x * 16807) % 2147483647
  v[i + 1] = x % 100000
  s[i + 1] = string.format("%X", x)
  ix[i + 1] = i
end
-- table.sort is not stable: ties are ordered by position, as a stable sort keeps them
local key = {}
for i = 1, N do key[i] = v[i] end
table.sort(ix, function(a, b)
  local ka, kb = key[a + 1], key[b + 1]
  if ka ~= kb then return ka < kb end
  return a < b
end)
for i = 1, N do v[i] = key[ix[i] + 1] end
table.sort(s, function(a, b) return a:upper() < b:upper() end)
print(string.format("sort %d %d %d %d %d %s %s", v[1], v[N // 2 + 1], v[N], ix[1], ix[N], s[1], s[N]))
