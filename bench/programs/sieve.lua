local N = tonumber(arg[1])
local flags = {}
for i = 0, N do flags[i] = 0 end
local c = 0
for i = 2, N do
  if flags[i] == 0 then
    c = c + 1
    for j = i + i, N, i do
      flags[j] = 1
    end
  end
end
print("sieve " .. c)
