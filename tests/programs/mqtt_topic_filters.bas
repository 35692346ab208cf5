' Without an MQTT interrupt routine a message the broker hands back sets
' MM.TOPIC$ and MM.MESSAGE$ at once. "+" stands for one level, "#" for
' its level and all below; a message matched twice comes back once
WEB MQTT CONNECT "broker.local"
WEB MQTT SUBSCRIBE "home/+/temp"
WEB MQTT SUBSCRIBE "office/#", 1
WEB MQTT SUBSCRIBE "home/#"
Show "home/kitchen/temp", "21.5"
Show "home/kitchen", "matched by home/# only"
Show "office", "office/# takes office itself"
Show "office/a/b", "and every level below"
Show "garden/temp", "subscribed to nothing here"
Show "home/a/b/temp", "too deep for +, not for #"
WEB MQTT UNSUBSCRIBE "home/#"
WEB MQTT UNSUBSCRIBE "never/subscribed"
Show "home/kitchen", "not matched any more"
Show "Home/kitchen/temp", "levels compare case by case"
WEB MQTT CLOSE
SUB Show(topic$, message$)
  WEB MQTT PUBLISH topic$, message$
  PRINT topic$; ": "; MM.TOPIC$; " = "; MM.MESSAGE$
END SUB
