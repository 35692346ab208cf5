local N = tonumber(arg[1])
local t = 0
for i = 1, N do
  local a = "item" .. tostring(i) .. ","
  local b = a .. a
  local p = string.find(b, ",", 1, true)
  local c = string.sub(b, 5, 5 + p - 5 - 1)
  t = t + tonumber(c) + #b
end
print("strings " .. t)
