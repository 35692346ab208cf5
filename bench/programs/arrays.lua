local N = tonumber(arg[1])
local a = {}
for k = 0, 2000 do a[k] = 0 end
local sw = 0
for r = 1, N do
  local x = r
  for k = 1, 2000 do
    x = (x * 75 + 74) % 65537
    a[k] = x
  end
  for i = 1, 1999 do
    for j = 1, 2000 - i do
      if a[j] > a[j + 1] then
        local t = a[j]
        a[j] = a[j + 1]
        a[j + 1] = t
        sw = sw + 1
      end
    end
  end
end
local L = 200000 * N
local f = {}
for i = 0, L do f[i] = 0 end
local c = 0
for i = 2, L do
  if f[i] == 0 then
    c = c + 1
    for j = i + i, L, i do
      f[j] = 1
    end
  end
end
print("arrays " .. sw .. " " .. c)
