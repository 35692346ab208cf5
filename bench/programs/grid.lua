local N = tonumber(arg[1])
local g = {}
for i = 0, N do
  local row = {}
  for j = 0, N do row[j] = 0 end
  g[i] = row
end
for i = 0, N do
  for j = 0, N do
    g[i][j] = (i * j) % 10
  end
end
local s = 0
for i = 0, N do
  for j = 0, N do
    s = s + g[i][j]
  end
end
print("grid " .. s)
