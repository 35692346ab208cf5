-- Lua has no SELECT CASE: the same tests as an if / elseif chain.
local N = tonumber(arg[1])
local a, b, c, d = 0, 0, 0, 0
for i = 1, N do
  local k = i % 7
  if k == 0 then
    a = a + 1
  elseif k == 1 or k == 2 then
    b = b + 1
  elseif k >= 3 and k <= 5 then
    c = c + 1
  else
    d = d + 1
  end
  if k == 0 then
    a = a + 2
  elseif k == 1 then
    b = b + 2
  elseif k < 5 then
    c = c + 2
  else
    d = d + 2
  end
end
print("select " .. a .. " " .. b .. " " .. c .. " " .. d)
