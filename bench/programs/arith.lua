local N = tonumber(arg[1])
local s = 0.0
for i = 1, N do
  local x = math.sin(i / 1000) * math.sqrt(i) / (1 + i / N)
  s = s + x
end
print("arith " .. math.floor(s * 1000))
