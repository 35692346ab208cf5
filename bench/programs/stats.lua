local N = tonumber(arg[1])
local v, w = {}, {}
local x = 1
for i = 1, N do
  x = (x * 16807) % 2147483647
  v[i] = x % 1000
end
for i = 1, N do w[i] = math.min(math.max(v[i] * 2 - 1, 100), 1800) end
local s, d = 0, 0
for i = 1, N do s = s + w[i]; d = d + v[i] * w[i] end
local sorted = {}
for i = 1, N do sorted[i] = v[i] end
table.sort(sorted)
local m
if N % 2 == 1 then m = sorted[(N + 1) // 2] * 2 else m = sorted[N // 2] + sorted[N // 2 + 1] end
local hi, at = w[1], 0
for i = 2, N do if w[i] > hi then hi, at = w[i], i - 1 end end
local sum, squares = 0, 0
for i = 1, N do sum = sum + v[i]; squares = squares + v[i] * v[i] end
local mean = sum / N
local dev = 0
for i = 1, N do dev = dev + (v[i] - mean) * (v[i] - mean) end
local sd = math.floor(math.sqrt(dev / (N - 1)) * 1000)
local mg = math.floor(math.sqrt(squares))
print(string.format("stats %d %d %d %d %d %d %d", s, d, m, hi, at, sd, mg))
