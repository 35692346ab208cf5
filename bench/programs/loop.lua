local N = tonumber(arg[1])
local s = 0
for i = 1, N do
  s = s + 1
end
print("loop " .. s)
